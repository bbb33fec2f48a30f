#pragma once
// The main window's response-test patches: the two display lists of the pair (Lists.ResponseTestLists, mode 0
// and mode 1) that the element graphs call, the slider that shapes patch 0, "Set u[] from response" and
// "TextileForm". The patches are model/response_patches.h, their drawing view/response_test_lists.h.

#include <GL/gl.h>

namespace orvane {

class TForm1;

// Wires the slider and the two buttons and has the view's start-up build both lists. Called once by the
// window's constructor.
void InstallResponseTestPatches(TForm1& form);

// Rebuilds both patches from their boundaries (patch 0 shaped by ResponseTestTrackBar) and compiles them into
// `list` for `mode` (0 or 1). Needs the view's GL context current; the lists are
// form.Lists.ResponseTestLists.
void BuildResponseTestDisplayList(TForm1& form, GLuint& list, int mode);

// ResponseTestTrackBar's OnChange: rebuilds the mode 0 list, then the mode 1 list (the response heights that
// "Set u[] from response" gave are replaced by the shaped patches).
void ResponseTestTrackBarChange(TForm1& form);

// "Set u[] from response": the heights of both patches from the textile response surfaces, sampled at the
// strains (c x, c y) of every grid point with c = StrainDisplayGraphMaxTrackBar x 0.002 and scaled by
// d = StressDisplayGraphScaleTrackBar x 0.0001; a point outside the surfaces gets height 0 (the textile
// response window's memo says which). Both lists are recompiled from the patches as they stand, in cyan and
// magenta.
void SetUFromResponseButtonClick(TForm1& form);

// "TextileForm": shows the textile response window, runs its "Create linear surfaces", then
// SetUFromResponseButtonClick.
void TeButton25Click(TForm1& form);

}  // namespace orvane
