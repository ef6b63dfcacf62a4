#pragma once
// The dashcam part's alert sheet: a warning on the window with one button
// titled by the string table's "ok"; the message is shown as plain text.
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// Opens the sheet without waiting; onClose runs when the button closes it.
// A reason, when given, is the alert's second line.
QMessageBox *showDashcamAlertSheet(QWidget *window, const QString &message, std::function<void()> onClose = {},
                                   const QString &reason = {});
