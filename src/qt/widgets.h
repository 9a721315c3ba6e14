#pragma once
// The widgets QtView builds besides Qt's own: the dialog window, the tab control with
// its page area, the up-down arrows of a spin, the IP address field and the wait
// animation.

#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarn::qt {

// The window (or page) of a dialog. It does not end itself: its view filters Enter and
// Escape before any widget sees them, the close box goes to the close handler, and the
// dialog's behaviour decides.
class DialogWidget : public QDialog {
    Q_OBJECT
public:
    // child: a page inside another window rather than a window of its own.
    DialogWidget(QWidget* parent, bool child);

    void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
    // Called before every repaint of the window.
    void SetPaintHandler(std::function<void()> handler) { paintHandler_ = std::move(handler); }
    // Items of the window's system menu, offered by its context menu (right click on the
    // window, or the Menu key); the handler gets the chosen command.
    void AddSystemMenuItem(int commandId, const QString& text) { systemMenu_.push_back({commandId, text}); }
    void SetSystemCommandHandler(std::function<void(int)> handler) { systemCommandHandler_ = std::move(handler); }

public slots:
    void accept() override {}
    void reject() override;
    void done(int) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void()> closeHandler_;
    std::function<void()> paintHandler_;
    std::vector<std::pair<int, QString>> systemMenu_;
    std::function<void(int)> systemCommandHandler_;
};

// The tab strip of a tab control. A mouse click on a tab is reported after the button
// goes up (the selection changes when it goes down); the wheel does not change tabs.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent) : QTabBar(parent) {}
signals:
    void tabClicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // As wide as the caption and a small margin on each side, as the reference toolkit's tab
    // controls draw them (the style's padding would push the last tabs out of sight).
    QSize tabSizeHint(int index) const override;
};

// A tab control: the strip at the top and a framed area below it where the dialogs of the
// pages are placed. Every page gets the same rectangle: left at the first tab's left
// edge, top one pixel below its bottom edge, reaching one pixel short of the right edge
// and two pixels short of the bottom edge.
class TabHost : public QWidget {
    Q_OBJECT
public:
    explicit TabHost(QWidget* parent);

    TabStrip* Strip() const { return strip_; }
    void AddPage(QWidget* page);
    QRect PageRect() const;
    // Lays the strip out again and places the pages (after tabs were inserted).
    void Relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TabStrip* strip_;
    std::vector<QPointer<QWidget>> pages_;
};

// The two arrows of an up-down control. They auto-repeat while held; they take no
// keyboard focus of their own while the spin has a buddy (its arrow keys step instead).
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void stepped(int direction);  // +1 up, -1 down

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

// Four octet fields separated by dots. A field takes up to three digits (0 to 255); the
// third digit, "." or a blank moves on to the next field; Backspace in an empty field
// goes back to the previous one.
class IpAddressField : public QFrame {
    Q_OBJECT
public:
    using Fields = std::array<std::optional<std::uint8_t>, 4>;

    explicit IpAddressField(QWidget* parent);

    Fields GetFields() const;
    void SetFields(const Fields& fields);
    QLineEdit* FieldEdit(int index) const { return edits_[static_cast<std::size_t>(index)]; }

signals:
    void edited();  // a person changed a field

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusField(int index, bool selectAll);
    std::array<QLineEdit*, 4> edits_{};
    std::array<QWidget*, 3> dots_{};
};

// The wait animation: a looping clip of 30 frames of 32 x 32 pixels at 15 frames per
// second, painted in code (an arc turning on a ring).
class AnimationWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrames = 30;
    static constexpr int kFramesPerSecond = 15;
    static constexpr int kClipSize = 32;

    AnimationWidget(QWidget* parent, bool centered);

    void Play();
    void Stop();
    bool IsPlaying() const { return timer_.isActive(); }
    int Frame() const { return frame_; }
    // Frames shown since the widget was made (the painting test reads it).
    int FramesPainted() const { return framesPainted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    bool centered_;
    int frame_ = 0;
    int framesPainted_ = 0;
};

}  // namespace quarn::qt
