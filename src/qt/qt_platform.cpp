/*
 * Runs the program's dialogs, message boxes, file dialogs, timers and posted messages on Qt. A
 * modal dialog gets a nested QEventLoop, recorded in modalRuns_ and quit by CheckEnded once the
 * dialog reports Ended. Modeless dialogs are kept in modeless_ with their parents, so that
 * destroying one dialog also destroys the dialogs inside it. Posted messages and timer ticks
 * travel as custom events or timer callbacks to one Receiver. Each carries the window number the
 * dialog had when it was posted, and it is dropped once the dialog has been detached or attached
 * again. While RunFrozen runs, deliveries are held in deferred_ and reposted in order afterwards,
 * and views whose handler is still on the stack wait in graveyard_.
 */
#include "qt/qt_platform.h"

#include "net/connection.h"
#include "qt/painted_icons.h"
#include "qt/qt_text.h"
#include "ui/file_names.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace quarn::qt {
namespace {

// Set during static initialisation, so Now counts milliseconds of the steady clock from roughly
// program start. Wall-clock changes do not affect it.
const auto kProgramStart = std::chrono::steady_clock::now();

// The shortest timer interval, as on the platform.
constexpr int kMinimumTimerMs = 10;
// How often the control connection is looked at for the device closing it.
constexpr auto kWatchInterval = std::chrono::milliseconds(200);

QEvent::Type DeliveryEventType()
{
    // The function-local static registers one free event type on first use. Every Receiver::Event
    // uses that same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Drops the input that reaches a window while the frozen sleep runs (the event loop
// already keeps the window system's input queued; this catches what is sent directly).
class InputBlocker final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        // Returning true swallows the event. Only spontaneous events, those that come from the
        // window system, are dropped; events the program sends or posts itself pass. Close is in
        // the list so a person cannot close a window during the sleep.
        case QEvent::Close: return event->spontaneous();
        default: return false;
        }
    }
};

// Only the exact value "1" turns native file dialogs off.
bool NoNativeDialogs() { return qEnvironmentVariable("QUARN_NO_NATIVE_DIALOGS") == QLatin1String("1"); }

}  // namespace

// Receives the posted messages and timer ticks as Qt events, in posting order.
class QtPlatform::Receiver final : public QObject {
public:
    struct Event final : QEvent {
        // The delivery is copied into the event, and Qt deletes a posted event after dispatching
        // it.
        explicit Event(Delivery delivery) : QEvent(DeliveryEventType()), delivery(std::move(delivery)) {}
        Delivery delivery;
    };

    explicit Receiver(QtPlatform& platform) : platform_(platform) {}

    bool event(QEvent* event) override
    {
        if (event->type() != DeliveryEventType()) return QObject::event(event);
        platform_.Deliver(static_cast<Event*>(event)->delivery);
        return true;
    }

private:
    QtPlatform& platform_;
};

QtPlatform::QtPlatform(Language language, TemplateLookup lookup)
    : language_(language), lookup_(std::move(lookup)), receiver_(std::make_unique<Receiver>(*this))
{
    watchTimer_.setInterval(kWatchInterval);
    // With receiver_ as the context object, the connection ends when the receiver is destroyed.
    QObject::connect(&watchTimer_, &QTimer::timeout, receiver_.get(), [this] { WatchTick(); });
    // An application icon set earlier is kept.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(AppIcon());
}

QtPlatform::~QtPlatform()
{
    // Timers stop and are deleted first, so no tick reaches a dialog during teardown.
    watchTimer_.stop();
    timers_.clear();
    // Windows left over (their dialogs may be gone already): children before parents.
    while (!modeless_.empty()) {
        // The listener is cleared before the view is destroyed, so nothing the widget's
        // destruction triggers reaches a dialog object that may already be gone.
        modeless_.back().view->SetListener(nullptr);
        modeless_.pop_back();
    }
    graveyard_.clear();
}

// =======================================================================================
// Views of dialogs

QtView* QtPlatform::ViewOf(const ui::Dialog& dialog)
{
    // Gives null when the dialog has no view or its view is not a QtView.
    return dialog.HasView() ? dynamic_cast<QtView*>(&dialog.GetView()) : nullptr;
}

void QtPlatform::Attach(ui::Dialog& dialog, QtView& view)
{
    // After each dispatch to this view, CheckEnded runs, so a dialog ended from a control handler
    // quits its modal loop.
    view.SetAfterDispatch([this] { CheckEnded(); });
    // Each attach takes a fresh number from nextWindow_. A dialog attached again gets a new
    // number, and deliveries posted for its earlier window fail Delivers.
    windows_[&dialog] = nextWindow_++;
    dialog.AttachView(&view);
}

void QtPlatform::Detach(ui::Dialog& dialog, QtView& view)
{
    for (auto timer = timers_.begin(); timer != timers_.end();) {
        if (timer->first.first == &dialog) {
            timer->second->stop();
            // Released before deleteLater so the unique_ptr does not also delete the timer. It is
            // deleted later because its timeout may be the one running now.
            timer->second.release()->deleteLater();
            timer = timers_.erase(timer);
        } else {
            ++timer;
        }
    }
    windows_.erase(&dialog);
    view.SetListener(nullptr);
    view.SetAfterDispatch(nullptr);
    // The view is cleared only if the dialog still shows this view, so a dialog already attached
    // to another view keeps that one.
    if (ViewOf(dialog) == &view) dialog.AttachView(nullptr);
}

void QtPlatform::Dispose(std::unique_ptr<QtView> view)
{
    view->Widget()->hide();
    // With no handler running, the unique_ptr deletes the view and its widget on return.
    if (view->DispatchDepth() == 0) return;  // deleted here
    // A handler of this view is still running: it goes once that has returned.
    graveyard_.push_back(std::move(view));
    // A zero-interval single shot runs once control is back in the event loop, after the running
    // handler has returned.
    QTimer::singleShot(0, receiver_.get(), [this] { FlushGraveyard(); });
}

void QtPlatform::FlushGraveyard()
{
    // Views still dispatching are moved to the front, and the idle tail is erased, which deletes
    // those views. Another zero timer repeats this until the graveyard is empty.
    const auto idle = std::partition(graveyard_.begin(), graveyard_.end(),
                                     [](const std::unique_ptr<QtView>& view) { return view->DispatchDepth() > 0; });
    graveyard_.erase(idle, graveyard_.end());
    if (!graveyard_.empty()) QTimer::singleShot(0, receiver_.get(), [this] { FlushGraveyard(); });
}

// The owner's top-level window comes first. Without one, the innermost running modal dialog is
// used, since later runs are pushed last and read first; otherwise the active window is used,
// which may be null.
QWidget* QtPlatform::OwnerWindow(const ui::Dialog* owner) const
{
    if (owner) {
        if (QtView* view = ViewOf(*owner)) return view->Widget()->window();
    }
    for (auto run = modalRuns_.rbegin(); run != modalRuns_.rend(); ++run) {
        if (QtView* view = ViewOf(*run->dialog)) return view->Widget()->window();
    }
    return QApplication::activeWindow();
}

void QtPlatform::CheckEnded()
{
    if (checking_) return;  // hiding a window moves the focus, which reports back here
    checking_ = true;
    // Every run whose dialog has ended is hidden and quit. A loop quit beneath a deeper running
    // loop returns only once the deeper one has unwound to it.
    for (const ModalRun& run : modalRuns_) {
        if (!run.dialog->Ended()) continue;
        if (QtView* view = ViewOf(*run.dialog)) view->Widget()->hide();
        run.loop->quit();
    }
    checking_ = false;
}

// =======================================================================================
// Modal and modeless dialogs

int QtPlatform::RunModal(ui::Dialog& dialog, ui::Dialog* owner)
{
    // Without a lookup, or with an unknown template, nothing is shown and the result is -1.
    const ui::DialogTemplate* dialogTemplate = lookup_ ? lookup_(dialog.TemplateId()) : nullptr;
    if (!dialogTemplate) return -1;
    auto view = std::make_unique<QtView>(*dialogTemplate, language_, OwnerWindow(owner), QtView::Placement::Window);
    QtView& shown = *view;
    Attach(dialog, shown);
    // Clears any end left from an earlier run, so the dialog does not close at once.
    dialog.ResetEnd();

    QEventLoop loop;
    // The run is pushed before OnInitDialog, so an end inside OnInitDialog is seen by CheckEnded,
    // and message boxes it opens take this dialog as owner.
    modalRuns_.push_back(ModalRun{&dialog, &loop});
    // A true result asks for the focus to go on the first control.
    const bool focusFirst = dialog.OnInitDialog();
    // A dialog ended during initialisation is never shown, and its loop never runs.
    if (!dialog.Ended()) {
        if (focusFirst) shown.FocusFirstControl();
        shown.Widget()->setWindowModality(Qt::ApplicationModal);
        shown.ShowWindow(true);
        shown.Widget()->raise();
        shown.Widget()->activateWindow();
        // Showing and activating can dispatch handlers that end the dialog. A quit before exec
        // would be lost, because exec starts a fresh loop.
        if (!dialog.Ended()) loop.exec();
    }
    modalRuns_.erase(std::find_if(modalRuns_.begin(), modalRuns_.end(), [&](const ModalRun& run) { return run.loop == &loop; }));

    // The teardown order matters. The widget is hidden, OnDestroy runs while the controls still
    // exist, child dialogs go next, and only then is the view detached and disposed. The result is
    // read from the dialog, which the caller still owns.
    shown.Widget()->hide();
    dialog.OnDestroy();
    DestroyChildren(dialog);
    Detach(dialog, shown);
    Dispose(std::move(view));
    return dialog.Result();
}

void QtPlatform::CreateModeless(ui::Dialog& dialog, ui::Dialog& parent, int hostId)
{
    const ui::DialogTemplate* dialogTemplate = lookup_ ? lookup_(dialog.TemplateId()) : nullptr;
    QtView* parentView = ViewOf(parent);
    if (!dialogTemplate || !parentView) return;
    std::unique_ptr<QtView> view;
    if (hostId != 0) {
        // A nonzero hostId makes the view a child widget inside the parent's page host. Zero makes
        // it a separate window owned by the parent's window.
        view = std::make_unique<QtView>(*dialogTemplate, language_, parentView->PageParent(hostId), QtView::Placement::Child);
        parentView->AttachPage(hostId, view->Widget());
    } else {
        view = std::make_unique<QtView>(*dialogTemplate, language_, parentView->Widget()->window(), QtView::Placement::Window);
    }
    QtView& shown = *view;
    modeless_.push_back(Modeless{&dialog, &parent, std::move(view)});
    Attach(dialog, shown);
    dialog.OnInitDialog();
    // The view is shown only if OnInitDialog left the dialog attached to it.
    if (ViewOf(dialog) == &shown) shown.ShowWindow(true);
}

void QtPlatform::DestroyModeless(ui::Dialog& dialog)
{
    for (std::size_t i = 0; i < modeless_.size(); ++i) {
        if (modeless_[i].dialog == &dialog) {
            DestroyEntry(i);
            return;
        }
    }
}

void QtPlatform::DestroyEntry(std::size_t index)
{
    // The entry is moved out and erased before any callback. OnDestroy and the destruction of
    // children can change modeless_, and that would invalidate a reference into it.
    Modeless entry = std::move(modeless_[index]);
    modeless_.erase(modeless_.begin() + static_cast<std::ptrdiff_t>(index));
    entry.view->Widget()->hide();
    // As the platform destroys windows: the dialog first, then the dialogs inside it.
    entry.dialog->OnDestroy();
    DestroyChildren(*entry.dialog);
    Detach(*entry.dialog, *entry.view);
    Dispose(std::move(entry.view));
}

void QtPlatform::DestroyChildren(const ui::Dialog& parent)
{
    // Walks from the end and re-checks the index, because DestroyEntry also removes grandchildren.
    // With [C child of B, B child of the parent], removing B at index 1 also removes C at index 0.
    // The next index, 0, is then past the end and is skipped.
    for (std::size_t i = modeless_.size(); i-- > 0;) {
        if (i < modeless_.size() && modeless_[i].parent == &parent) DestroyEntry(i);
    }
}

// =======================================================================================
// Message boxes, file dialogs, the viewer, beeps, menus

QString QtPlatform::MessageCaption() { return QStringLiteral("Velmo-Quarn"); }

int QtPlatform::MessageBox(ui::Dialog* owner, int stringId, ui::MessageButtons buttons)
{
    return MessageBoxText(owner, String(stringId), buttons);
}

namespace {

// A warning sign unless the box asks a question, or the sign the caller chose.
QMessageBox::Icon BoxIcon(const ui::MessageBoxLook& look)
{
    switch (look.icon) {
    case ui::MessageIcon::Exclamation: return QMessageBox::Warning;
    case ui::MessageIcon::Question: return QMessageBox::Question;
    case ui::MessageIcon::Information: return QMessageBox::Information;
    case ui::MessageIcon::Default: break;
    }
    // With no sign chosen, a Yes/No box gets the question sign and every other box the warning
    // sign.
    return look.buttons == ui::MessageButtons::YesNo ? QMessageBox::Question : QMessageBox::Warning;
}

}  // namespace

int QtPlatform::MessageBoxText(ui::Dialog* owner, std::string_view text, const ui::MessageBoxLook& look)
{
    // An empty caption falls back to the program's own caption.
    const QString caption = look.caption.empty() ? MessageCaption() : DisplayText(look.caption);
    QMessageBox box(BoxIcon(look), caption, DisplayText(text), QMessageBox::NoButton, OwnerWindow(owner));
    // Plain text format shows markup characters in the text as they are.
    box.setTextFormat(Qt::PlainText);
    switch (look.buttons) {
    case ui::MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case ui::MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape maps to Cancel here. No escape button is set for the other button sets.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case ui::MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
    case QMessageBox::Cancel: return ui::kIdCancel;
    case QMessageBox::Yes: return ui::kIdYes;
    case QMessageBox::No: return ui::kIdNo;
    // Any other result, Ok included, counts as Ok.
    default: return ui::kIdOk;
    }
}

QStringList QtPlatform::NameFilters(std::string_view filter)
{
    QStringList names;
    // The filter is read as "description|pattern" pairs separated by '|'. A trailing unpaired part
    // is ignored, and an empty pair ends the list. "Config (*.qcf)|*.qcf|All (*.*)|*.*||" gives
    // "Config (*.qcf)" and "All (*)".
    const QStringList parts = FromBytes(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty() && pattern.isEmpty()) break;
        QStringList patterns;
        for (const QString& one : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = one.trimmed();
            // "*.*" becomes "*", which Qt matches against every name.
            patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        // The description usually repeats the pattern in parentheses; Qt reads the
        // patterns from there.
        const QString repeated = QStringLiteral("(%1)").arg(pattern);
        if (description.endsWith(repeated)) description = description.chopped(repeated.size()).trimmed();
        names << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return names;
}

namespace {

// Lets the dialog list what a wildcard name matches: the filter of the request that has it
// as a pattern, else the name itself as a new first filter.
void FilterBy(QFileDialog& dialog, std::string_view filter, std::string_view wildcard)
{
    QStringList filters = QtPlatform::NameFilters(filter);
    // FilterListing gives the index of the filter that has the wildcard as its pattern. That index
    // is used only if it falls inside the converted list.
    if (const auto listed = ui::FilterListing(filter, wildcard); listed && *listed < static_cast<std::size_t>(filters.size())) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[static_cast<qsizetype>(*listed)]);
        return;
    }
    const QString own = FromBytes(wildcard);
    // Otherwise the wildcard itself becomes the first filter and is selected.
    filters.prepend(own);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(own);
}

}  // namespace

// One showing of the file dialog, in directory (empty: where the dialog begins) and, when
// wildcard is given, listing what it matches with no name proposed. The chosen path, or
// nothing when the person cancelled.
std::optional<QString> QtPlatform::RunFileDialog(ui::Dialog* owner, const ui::FileDialogRequest& request,
                                                 const QString& directory, std::string_view wildcard)
{
    QFileDialog dialog(OwnerWindow(owner));
    dialog.setWindowTitle(request.save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // When the variable is set, Qt's own dialog is used instead of the system's.
    if (NoNativeDialogs()) dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(FromBytes(request.defaultExtension));
    if (!directory.isEmpty()) dialog.setDirectory(directory);
    // A wildcard takes precedence over the initial name, so no name is proposed.
    if (!wildcard.empty()) {
        FilterBy(dialog, request.filter, wildcard);
    } else if (!request.initialName.empty()) {
        dialog.selectFile(FromBytes(request.initialName));
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    // Cancelling or closing the dialog gives no path.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

std::optional<std::string> QtPlatform::ChooseFile(ui::Dialog* owner, const ui::FileDialogRequest& request)
{
    // A wildcard name ("*.qcf") proposes what to list, not a name.
    std::string wildcard = ui::IsWildcardName(request.initialName) ? request.initialName : std::string();
    QString directory;
    for (;;) {
        const std::optional<QString> chosen = RunFileDialog(owner, request, directory, wildcard);
        if (!chosen) return std::nullopt;
        // encodeName turns the path into the file system's local bytes. OpenWithViewer reverses
        // this with decodeName.
        const QByteArray encoded = QFile::encodeName(*chosen);
        std::string path(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        // The loop repeats until the person either picks a usable path or cancels.
        if (ui::IsUsableChosenPath(path)) return path;
        // A wildcard typed as the name is refused: the dialog comes back in the folder it
        // was typed in, listing what it matches, with no name.
        directory = QFileInfo(*chosen).absolutePath();
        wildcard = ui::FileNamePart(path);
    }
}

bool QtPlatform::OpenWithViewer(const std::string& path)
{
    // Returns false when the desktop has no handler that opens the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

void QtPlatform::Beep() { QApplication::beep(); }

int QtPlatform::TrackPopupMenu(ui::Dialog& owner, const std::vector<ui::MenuItem>& items, int x, int y)
{
    QMenu menu(OwnerWindow(&owner));
    for (const ui::MenuItem& item : items) {
        // An item with command id 0 and empty text stands for a separator.
        if (item.commandId == 0 && item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(DisplayText(item.text));
        action->setData(item.commandId);
    }
    const QAction* chosen = menu.exec(QPoint(x, y));
    // The command id is stored in each action's data. A menu dismissed without a choice gives 0.
    return chosen ? chosen->data().toInt() : 0;
}

// =======================================================================================
// Posted messages and timers

void QtPlatform::PostMessage(ui::Dialog& target, int message, const ui::NotifyInfo& info)
{
    const auto window = windows_.find(&target);
    // A message to a dialog with no window is dropped silently.
    if (window == windows_.end()) return;  // no window to post to
    PostDelivery(Delivery{false, &target, window->second, message, info});
}

void QtPlatform::PostDelivery(const Delivery& delivery)
{
    // Qt takes ownership of the event. Events posted to one receiver at one priority arrive in
    // posting order.
    QCoreApplication::postEvent(receiver_.get(), new Receiver::Event(delivery));
}

bool QtPlatform::Delivers(const Delivery& delivery) const
{
    const auto window = windows_.find(delivery.target);
    // The window number must still match. A message posted to window 3 of a dialog that was since
    // attached again as window 5 is dropped.
    return window != windows_.end() && window->second == delivery.window;
}

void QtPlatform::Deliver(const Delivery& delivery)
{
    if (!Delivers(delivery)) return;
    if (frozen_ > 0) {
        // Held back until the sleep is over; a timer ticks once however long it was.
        const bool ticking = delivery.timer && std::any_of(deferred_.begin(), deferred_.end(), [&](const Delivery& held) {
                                 return held.timer && held.target == delivery.target && held.message == delivery.message;
                             });
        if (!ticking) deferred_.push_back(delivery);
        return;
    }
    if (delivery.timer) {
        // A held tick that arrives after KillTimer finds no entry and is dropped.
        if (!timers_.count({delivery.target, delivery.message})) return;  // killed meanwhile
        delivery.target->OnTimer(delivery.message);
    } else {
        delivery.target->OnMessage(delivery.message, delivery.info);
    }
    // After each handler, the modal loops of ended dialogs are quit.
    CheckEnded();
}

void QtPlatform::SetTimer(ui::Dialog& target, int timerId, int milliseconds)
{
    const auto window = windows_.find(&target);
    if (window == windows_.end()) return;
    // operator[] creates the entry if it is missing. An existing timer with the same id is
    // replaced and its interval restarts.
    std::unique_ptr<QTimer>& timer = timers_[{&target, timerId}];
    if (timer) {
        timer->stop();
        timer.release()->deleteLater();
    }
    timer = std::make_unique<QTimer>();
    // Requests below 10 ms are raised to it, so 0 ticks every 10 ms.
    timer->setInterval(std::max(milliseconds, kMinimumTimerMs));
    // The tick carries the window number at set time, so Delivers stops it once the dialog is
    // attached again.
    const Delivery tick{true, &target, window->second, timerId, {}};
    QObject::connect(timer.get(), &QTimer::timeout, receiver_.get(), [this, tick] { Deliver(tick); });
    timer->start();
}

void QtPlatform::KillTimer(ui::Dialog& target, int timerId)
{
    const auto timer = timers_.find({&target, timerId});
    if (timer == timers_.end()) return;
    timer->second->stop();
    timer->second.release()->deleteLater();  // it may be the one ticking now
    timers_.erase(timer);
}

// =======================================================================================
// Time and the connection

std::chrono::milliseconds QtPlatform::Now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
}

void QtPlatform::RunFrozen(const std::function<void()>& run)
{
    // This is a counter because RunFrozen can nest. Only the outermost call releases the held
    // deliveries.
    ++frozen_;
    {
        InputBlocker blocker;
        // Installed on the application object, the filter sees events for every object until it is
        // removed.
        QCoreApplication::instance()->installEventFilter(&blocker);
        run();
        QCoreApplication::instance()->removeEventFilter(&blocker);
    }
    if (--frozen_ > 0) return;
    // What came meanwhile follows now, in its order, after the running handler.
    std::vector<Delivery> held;
    held.swap(deferred_);
    // The held deliveries are reposted rather than run here, so they follow the current handler.
    // Each is checked against Delivers again when it arrives.
    for (const Delivery& delivery : held) PostDelivery(delivery);
}

void QtPlatform::FrozenSleep(std::chrono::milliseconds duration)
{
    RunFrozen([duration] {
        QEventLoop loop;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Negative durations are clamped to zero.
        wake.start(std::max<std::chrono::milliseconds>(duration, std::chrono::milliseconds(0)));
        // User input stays queued while timers and painting go on. Ticks and messages that fire
        // now are held in deferred_.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    });
}

void QtPlatform::KeepPainting()
{
    // One pass of processEvents lets pending paints show during a long handler, while deliveries
    // stay held.
    RunFrozen([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

void QtPlatform::WatchConnection(Connection* connection, std::function<void()> onPeerClosed)
{
    watched_ = connection;
    // Watching null stops the timer and drops the callback.
    onPeerClosed_ = connection ? std::move(onPeerClosed) : nullptr;
    if (connection) watchTimer_.start();
    else watchTimer_.stop();
}

void QtPlatform::WatchTick()
{
    // While frozen, the check waits for a later tick.
    if (frozen_ > 0 || !watched_) return;
    if (!watched_->PeerClosed()) return;
    watchTimer_.stop();
    watched_ = nullptr;
    // The callback is moved out before it is called, so the callback can call WatchConnection to
    // start a new watch without that watch being cleared here.
    std::function<void()> callback = std::move(onPeerClosed_);
    onPeerClosed_ = nullptr;
    if (callback) callback();
    // The callback may have ended a modal dialog.
    CheckEnded();
}

}  // namespace quarn::qt
