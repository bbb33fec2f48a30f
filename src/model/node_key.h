#pragma once
// Node keys and link classes.
//
// A node key is the signed decimal number that names a node in files, commands and scripts. Its key text is
// its decimal text ("-" first for a negative key, no leading zeros); "digits a to b" are the characters a..b
// of that text counted from 1, fewer or none when the text is shorter (so the "-" of a negative key counts as
// a digit). The leading characters and digits 5-8 classify nodes and the links between them.
//
// Links are ordered by class (LinkClass): compression links first, then the other elastic links (ties), then
// force-density links (cables and textile links, told apart by their end keys), T-element links last.

#include <cstdint>
#include <string>

namespace orvane {

class OrvaneDynamicModel;

// --- key text ---------------------------------------------------------------------------------------------

// The decimal text of `key`.
std::string NodeKeyText(int32_t key);
// Characters first..last (1-based, inclusive) of the key text; shorter or empty when the text is shorter.
std::string NodeKeyDigits(int32_t key, int first, int last);

// --- node classes by key ----------------------------------------------------------------------------------

constexpr int32_t CornerKeyBase = 99000000;            // corner n has key CornerKeyBase + n, n = 1..99
constexpr int32_t ContactRestraintKeyBase = 66000000;  // restraint n has key ContactRestraintKeyBase + n

// Textile grid node: 40,000,001..49,999,999 (row = digits 1-4, column = digits 5-8).
bool IsTextileGridNodeKey(int32_t key);
// Grid-neighbour lookup for keys below 50,000,000: when digits 1-4 (row) and 5-8 (column) are both
// non-empty numbers, `cell` = row * 10000 + column and true is returned (the neighbours are cell -/+ 1 in
// the row, the warp direction, and cell -/+ 10000 in the column, the weft direction); otherwise false.
bool NodeKeyGridCell(int32_t key, int32_t& cell);
// Contact restraint node: 66,000,001..66,999,999.
bool IsContactRestraintNodeKey(int32_t key);
// Corner node: CornerKeyBase + n with n = 1..99; CornerNumber gives n, or 0 for any other key.
bool IsCornerNodeKey(int32_t key);
int CornerNumber(int32_t key);

// --- link classes by the keys of its two ends (end A = LinkNodeA) -----------------------------------------

// Both key texts begin with "9" or "8".
bool IsCableLink(int32_t keyA, int32_t keyB);
// Digits 5-8 of both keys are equal (also when both are empty: keys of fewer than five digits).
bool IsWeftLink(int32_t keyA, int32_t keyB);
// Neither a cable nor a weft link.
bool IsWarpLink(int32_t keyA, int32_t keyB);
// Not a cable link.
bool IsTextileLink(int32_t keyA, int32_t keyB);
// Both key texts begin with "5" or "6".
bool IsSeamLink(int32_t keyA, int32_t keyB);
// When digits 1-4 of both ends are equal: they are "4108"; otherwise digits 5-8 of end B are "4108" or
// digits 5-8 of end A are "3108". The answer may depend on which end is A.
bool IsCurvatureLineLink(int32_t keyA, int32_t keyB);

// The same tests for link i (1..NumberOfAllLinks) of a model, through the keys of its end nodes. An end index
// outside 1..NumberOfAllNodes reads as key 0; a link index outside the links gives false.
bool IsCableLink(const OrvaneDynamicModel& model, int i);
bool IsWeftLink(const OrvaneDynamicModel& model, int i);
bool IsWarpLink(const OrvaneDynamicModel& model, int i);
bool IsTextileLink(const OrvaneDynamicModel& model, int i);
bool IsSeamLink(const OrvaneDynamicModel& model, int i);
bool IsCurvatureLineLink(const OrvaneDynamicModel& model, int i);

// --- link class and force law by index ---------------------------------------------------------------------

enum class LinkClass {
    None,          // not a link index of the model
    Compression,   // 1..NumberOfCompressiveLinks: struts, elastic law
    Tie,           // ..NumberOfElasticLinks: elastic, not compression
    ForceDensity,  // ..NumberOfAllLinks - NumberOfTElements: cables and textile links
    TElement,      // the last NumberOfTElements links; the j-th of them belongs to T-element j
};

// The class of link i, from its index and the model's counts. The elastic ranges are tested first, so a
// T-element link whose index lies within the elastic links counts as Compression or Tie.
LinkClass ClassOfLink(const OrvaneDynamicModel& model, int i);

// True when link i follows the elastic law (i <= NumberOfElasticLinks).
bool IsElasticLink(const OrvaneDynamicModel& model, int i);

// The axial force of link i at current length L (model units): EA * (L - L0) / L0 for an elastic link,
// q * L otherwise. An elastic link with L0 = 0 has no reference length and gives 0.
double LinkForceLaw(const OrvaneDynamicModel& model, int i, double L);

// The current length of link i from its end node positions; 0 for an index outside the links.
double LinkCurrentLength(const OrvaneDynamicModel& model, int i);

}  // namespace orvane
