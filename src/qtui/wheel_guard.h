#pragma once
// The mouse wheel over value widgets: a combo box, slider or spin box takes the wheel only while it has the
// keyboard focus.  Otherwise the wheel scrolls the scroll area the widget lies in (the properties panel, the
// tasks panel), so rolling the wheel down a panel never changes a setting the pointer passes over.  The wheel
// never gives these widgets the focus either; a click or the Tab key does.

#include <QObject>

namespace orvane {

// An event filter for the whole application (install it on qApp); it holds no state.
class WheelGuard : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Takes the wheel focus from value widgets as they are polished, and sends a wheel event over an
    // unfocused one to the viewport of the nearest scroll area around it (or drops it when there is none).
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
