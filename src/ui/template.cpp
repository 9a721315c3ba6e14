/*
 * Finds a dialog template's control by id, scanning the controls in template order.
 */
#include "ui/template.h"

namespace quarn::ui {

const ControlTemplate* DialogTemplate::Find(int controlId) const
{
    for (const ControlTemplate& control : controls) {
        if (control.id == controlId) return &control;
    }
    return nullptr;
}

}  // namespace quarn::ui
