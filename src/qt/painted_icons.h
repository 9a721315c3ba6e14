#pragma once
// Icons painted in code (no image files): the application icon and the images of list
// and tree views, which the dialogs name. Every icon is drawn as vectors at the size it
// is asked for, so it stays sharp on a high-density screen.

#include <QColor>
#include <QIcon>

#include <string_view>

namespace quarn::qt {

// The application's icon: a blue tile with a white "Q" and a signal arc.
QIcon AppIcon();

// The image that stands for a name: the picture of each name in ui/images.h, else a
// rounded tile in a colour chosen from the name with the name's first letter. The same
// name always gives the same picture.
QIcon NamedIcon(std::string_view name);

// The tile colour NamedIcon uses for a name.
QColor NamedIconColor(std::string_view name);

}  // namespace quarn::qt
