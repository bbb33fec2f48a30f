#pragma once
// The node and textile-element watch lists of the main window, and the seams through which the command
// language reaches windows and model parts that are filled in by other parts of the program.

#include <array>
#include <functional>

namespace orvane {

// A list of at most `Capacity` integers, kept in order of addition.  Entries 0..Count()-1 are valid.
template <int Capacity>
class WatchList {
  public:
    static constexpr int kCapacity = Capacity;
    int Count() const { return count_; }
    bool Full() const { return count_ >= Capacity; }
    int operator[](int i) const { return items_[i]; }
    // Appends `value`; false (and nothing stored) when the list is full.
    bool Add(int value) {
        if (Full()) return false;
        items_[count_++] = value;
        return true;
    }
    void Clear() { count_ = 0; }

  private:
    std::array<int, Capacity> items_{};
    int count_ = 0;
};

// Node indices of CurrentModel being watched (drawn highlighted).
using WatchedNodeList = WatchList<400>;
// Positions in TextileElements being watched.
using WatchedTextileElementList = WatchList<100>;

// Seams of the command language; an empty one is skipped.
struct GuiStateCommandHooks {
    // The demo controller's busy state: "Next >>" hidden while a view animation runs.
    std::function<void()> enterBusyMode;
    // The position in TextileElements of the element whose root node is the given node index, or -1.
    std::function<int(int node_index)> findTextileElementByRootNode;
};

}  // namespace orvane
