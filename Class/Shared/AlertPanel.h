#pragma once
// Modal alerts of the player part. Texts are shown as plain text. While an
// alert runs over an always-on-top window, the window's always-on-top flag is
// lifted so the alert can be seen, and set again afterwards.
#include "Platform/ZError.h"

#include <QString>
#include <QUrl>

class QDialog;
class QMessageBox;
class QWidget;

// The button the user chose.
enum ZAlertReturn {
    ZAlertDefaultReturn = 1,
    ZAlertAlternateReturn = 0,
    ZAlertOtherReturn = -1,
};

// An empty default button reads "OK"; empty alternate and other buttons are
// not shown.
int runAlertPanel(QWidget *window, const QString &title, const QString &message, const QString &defaultButton,
                  const QString &alternateButton = {}, const QString &otherButton = {});

// "Cannot open file" with the error's description and the URL's path (a file
// URL) or its whole text (any other URL).
int runOpenErrorAlert(QWidget *window, const ZError &error, const QUrl &url);

// Every alert's window: titled with the application's name, a dialog of its
// window without minimise and maximise buttons.
void setAlertWindowLook(QDialog *alert);

// Opens the alert as a sheet of its parent window: window-modal, without
// waiting; the caller's finished handler sees the answer.
void openAsSheet(QMessageBox *sheet);
