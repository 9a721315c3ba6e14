// Every template of the program, built as widgets in both languages: each control lies
// inside its dialog, and no two controls overlap except a group box with what it frames.
// The pages are also placed in the main window's tab control, where they must fit.
#include "qt/qt_view.h"

#include "ui/template.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarn {
// Test names and messages print the language by name.
inline void PrintTo(Language language, std::ostream* out) { *out << (language == Language::Korean ? "Korean" : "English"); }
}  // namespace quarn

namespace quarn::qt {
namespace {

// Template id of the main window; its tab control, kTabControl, receives the pages below.
constexpr int kMainWindow = 102;
constexpr int kTabControl = 1000;
// The pages are attached in this order. The captions are inserted by index, so both arrays must
// keep six entries to match the literal 6 in the tab loop.
const int kPages[] = {129, 130, 131, 154, 158, 141};
const char* const kTabCaptions[] = {"  Operation Mode  ", "  Bluetooth  ", "  Connections  ",
                                    "  Neighborhoods  ",  "  Repeater  ",  "  Velmo-Quarn Information  "};

// Always uses the English text, so failure messages read the same in both language runs.
std::string Describe(const ui::ControlTemplate& control)
{
    return "control " + std::to_string(control.id) + " \"" + control.text.en + "\"";
}

// Checks the widgets of a view against bounds (in the view's own coordinates).
void ExpectLaidOut(const QtView& view, const QRect& bounds, const std::string& what)
{
    // Each pair holds a control's template row and its widget. The overlap loop indexes this copy
    // by position.
    const auto controls = view.Controls();
    for (const auto& [control, widget] : controls) {
        EXPECT_TRUE(bounds.contains(widget->geometry()))
            << what << ": " << Describe(*control) << " at " << widget->geometry().x() << "," << widget->geometry().y() << " "
            << widget->geometry().width() << "x" << widget->geometry().height() << " leaves " << bounds.width() << "x"
            << bounds.height();
    }
    // Each unordered pair is visited once (j > i), so a single overlap raises a single failure.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QRect a = controls[i].second->geometry();
            const QRect b = controls[j].second->geometry();
            // QRect edges are inclusive, so neighbours that only touch do not count as
            // overlapping. For example, a control at x 0 with width 10 covers 0..9, so one
            // starting at x 10 passes.
            if (!a.intersects(b)) continue;
            // The only overlap allowed is a group box that wholly contains, or lies wholly inside,
            // the other control. A control straddling a group box border still fails.
            const bool frame =
                controls[i].first->kind == ui::ControlKind::GroupBox || controls[j].first->kind == ui::ControlKind::GroupBox;
            if (frame && (a.contains(b) || b.contains(a))) continue;
            ADD_FAILURE() << what << ": " << Describe(*controls[i].first) << " and " << Describe(*controls[j].first)
                          << " overlap";
        }
    }
}

class TemplateLayoutTest : public ::testing::TestWithParam<Language> {};

TEST_P(TemplateLayoutTest, EveryTemplateFitsItsDialog)
{
    const std::vector<int> ids = ui::TemplateIds();
    // Stops the test if no templates are registered, so the loop below cannot pass with nothing
    // checked.
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        const ui::DialogTemplate* dialogTemplate = ui::FindTemplate(id);
        ASSERT_NE(dialogTemplate, nullptr) << id;
        QtView view(*dialogTemplate, GetParam());
        // Widget geometry is relative to the view's widget, so the bounds start at the origin and
        // take that widget's size.
        ExpectLaidOut(view, QRect(QPoint(0, 0), view.Widget()->size()), "template " + std::to_string(id));
    }
}

TEST_P(TemplateLayoutTest, PagesFitTheMainWindowsTabControl)
{
    const ui::DialogTemplate* main = ui::FindTemplate(kMainWindow);
    ASSERT_NE(main, nullptr);
    QtView window(*main, GetParam());
    // All captions go in before any page is attached.
    for (int index = 0; index < 6; ++index) window.TabInsert(kTabControl, index, kTabCaptions[index]);
    QWidget* tabs = window.ControlWidget(kTabControl);
    for (int pageId : kPages) {
        const ui::DialogTemplate* page = ui::FindTemplate(pageId);
        ASSERT_NE(page, nullptr) << pageId;
        // The page is built as a child of the tab control's page parent, the same way the program
        // places it, and then attached.
        QtView pageView(*page, GetParam(), window.PageParent(kTabControl), QtView::Placement::Child);
        window.AttachPage(kTabControl, pageView.Widget());
        const QRect placed = pageView.Widget()->geometry();
        // The placed page must lie within the tab control's own rectangle.
        EXPECT_TRUE(QRect(QPoint(0, 0), tabs->size()).contains(placed)) << "page " << pageId;
        // The page's controls are measured against the page's size, because their geometry is
        // relative to the page widget.
        ExpectLaidOut(pageView, QRect(QPoint(0, 0), placed.size()), "page " + std::to_string(pageId) + " in the tab control");
    }
}

// Runs both tests once per language, with name suffixes that match PrintTo.
INSTANTIATE_TEST_SUITE_P(Languages, TemplateLayoutTest, ::testing::Values(Language::English, Language::Korean),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return info.param == Language::Korean ? std::string("Korean") : std::string("English");
                         });

}  // namespace
}  // namespace quarn::qt
