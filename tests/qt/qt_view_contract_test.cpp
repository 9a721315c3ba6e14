// The view contract on the Qt widgets.
#include "../ui/view_contract.h"

#include "qt/qt_view.h"

namespace quarn::ui::contract {
namespace {

// Runs every ViewContract case once against the Qt widgets: the factory builds a fresh English
// QtView from each dialog template, and ViewFactoryName turns the factory's "Qt" label into the
// test name suffix.
INSTANTIATE_TEST_SUITE_P(Qt, ViewContract,
                         ::testing::Values(ViewFactory{"Qt",
                                                       [](const DialogTemplate& dialogTemplate) -> std::unique_ptr<View> {
                                                           return std::make_unique<qt::QtView>(dialogTemplate, Language::English);
                                                       }}),
                         ViewFactoryName);

}  // namespace
}  // namespace quarn::ui::contract
