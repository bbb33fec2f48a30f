#include "qtui/modal_stacking.h"

#include <QEvent>
#include <algorithm>

namespace orvane {

bool ModalStacking::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    lowered_.erase(std::remove(lowered_.begin(), lowered_.end(), nullptr), lowered_.end());
    const auto at = std::find(lowered_.begin(), lowered_.end(), window);
    if (type == QEvent::WindowBlocked) {
        // A modal window blocked by a box of its own keeps its place: the box stays above it as its
        // transient.
        if (at != lowered_.end() || !window->isTopLevel() || window->modality() != Qt::NonModal ||
            !window->flags().testFlag(Qt::WindowStaysOnTopHint))
            return false;
        lowered_.push_back(window);
        // On the window itself, not its widget: the widget would hide and show its window again.  A hidden
        // window (one a timer shows while the modal is open) takes the change when it shows.
        window->setFlags(window->flags() & ~Qt::WindowStaysOnTopHint);
    } else if (at != lowered_.end()) {
        lowered_.erase(at);
        window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
    }
    return false;
}

}  // namespace orvane
