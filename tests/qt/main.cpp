// The Qt tests run without a display: the offscreen platform is chosen before the
// application object exists, and file dialogs are Qt's own.
#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler g_standardHandler = nullptr;

// The offscreen platform says for every window what it cannot do (raise it, grab the
// keyboard); those notes are left out, everything else is shown.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    if (g_standardHandler) g_standardHandler(type, context, message);
    else fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUARN_NO_NATIVE_DIALOGS", "1", 1);
    g_standardHandler = qInstallMessageHandler(QuietHandler);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
