#pragma once
// The two roll-up sections of the library column `LibraryTePanel`: "Models" (the sample models, one button
// each) and "Props" (rolled up at start).  The column lies in the main window's view area or, undocked, in
// the library window TForm4 (form1_library.cpp).

#include "controls/controls.h"

namespace orvane {

struct LibraryModelsSection : HeaderSection {
    explicit LibraryModelsSection(Container* parent);

    // One button a sample model (form1_project_files.cpp); each opens the chevron menu below, whose items
    // have no action.
    SpeedButton TeEffectSpeedButton3{this, "TeEffectSpeedButton3", "Saddle"};
    SpeedButton TeEffectSpeedButton4{this, "TeEffectSpeedButton4", "Expressive"};
    SpeedButton TeEffectSpeedButton5{this, "TeEffectSpeedButton5", "Radial"};
    SpeedButton TeEffectSpeedButton7{this, "TeEffectSpeedButton7", "Arch"};
    PopupMenu ModelObjectButtonPopupMenu{this, "ModelObjectButtonPopupMenu"};
    MenuItem Loadmodel1{&ModelObjectButtonPopupMenu, "Loadmodel1", "Load model"};
    MenuItem Loadthumbnail1{&ModelObjectButtonPopupMenu, "Loadthumbnail1", "Load thumbnail"};
    MenuItem Parameters1{&ModelObjectButtonPopupMenu, "Parameters1", "Parameters"};
};

// Pictures dragged from here onto the 3D view add props; the drag-and-drop feature fills the section.
struct LibraryPropsSection : HeaderSection {
    explicit LibraryPropsSection(Container* parent)
        : HeaderSection(parent, "LibraryPropsTeHeaderPanel", "Props", /*rolled=*/true) {}

    // The prop pictures (the view's drop acts on PresetImage2, the base plate).
    Image PresetImage2{this, "PresetImage2"};
    Image Image2{this, "Image2"};
    Image Image3{this, "Image3"};
    Image Image4{this, "Image4"};
    Image Image5{this, "Image5"};
};

inline LibraryModelsSection::LibraryModelsSection(Container* parent)
    : HeaderSection(parent, "LibraryModelsTeHeaderPanel", "Models", /*rolled=*/false) {
    for (SpeedButton* b :
         {&TeEffectSpeedButton3, &TeEffectSpeedButton4, &TeEffectSpeedButton5, &TeEffectSpeedButton7})
        b->SetDropDownMenu(&ModelObjectButtonPopupMenu);
}

}  // namespace orvane
