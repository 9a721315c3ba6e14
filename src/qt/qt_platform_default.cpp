// Kept apart so that only programs that use the program's own templates need them.
#include "qt/qt_platform.h"

#include "ui/template.h"

namespace quarn::qt {

QtPlatform::QtPlatform(Language language) : QtPlatform(language, &ui::FindTemplate) {}

}  // namespace quarn::qt
