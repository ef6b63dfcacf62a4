/*
 * Builds and runs the program's alerts. runOpenErrorAlert prepares its text for runAlertPanel,
 * which lifts the window's always-on-top flag while the alert is up. The box itself is made by
 * runMessageBox, which waits for an answer and turns the clicked button into one of three return
 * codes. openAsSheet instead opens a box that the caller made and does not wait.
 */
#include "AlertPanel.h"

#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"
#include "ZelvikApp.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Sets or clears a top-level window's always-on-top flag. Changing window
// flags hides a shown window, so it is shown again.
void setStaysOnTop(QWidget *window, bool onTop)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window->show();
}

int runMessageBox(QWidget *window, const QString &title, const QString &message, const QString &defaultButton,
                  const QString &alternateButton, const QString &otherButton)
{
    QMessageBox box(window);
    setAlertWindowLook(&box);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    box.setInformativeText(message);
    // The informative text has a label of its own, which exists only once that text is set, so the
    // loop comes after it. Otherwise a file name containing tags could be shown as formatted text.
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);

    QPushButton *other = otherButton.isEmpty() ? nullptr : box.addButton(otherButton, QMessageBox::ActionRole);
    QPushButton *alternate =
        alternateButton.isEmpty() ? nullptr : box.addButton(alternateButton, QMessageBox::RejectRole);
    QPushButton *ok = box.addButton(defaultButton.isEmpty() ? ZLocalized("OK") : defaultButton,
                                    QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape, closing the alert and quitting the program while it is up
    // choose the last button (a "Cancel"), never one that acts.
    QPushButton *escape = other ? other : alternate ? alternate : ok;
    box.setEscapeButton(escape);
    box.exec();

    // With no clicked button, the escape button counts as the answer.
    const auto *chosen = box.clickedButton() ? box.clickedButton() : escape;
    if (other && chosen == other)
        return ZAlertOtherReturn;
    if (alternate && chosen == alternate)
        return ZAlertAlternateReturn;
    return ZAlertDefaultReturn;
}

}

void setAlertWindowLook(QDialog *alert)
{
    alert->setWindowTitle(ZApp::localizedAppName());
    // CustomizeWindowHint drops the default window buttons, leaving the title and close button
    // named here.
    alert->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// Returns at once, so the sheet must outlive the call and its answer arrives through the box's
// signals.
void openAsSheet(QMessageBox *sheet)
{
    setAlertWindowLook(sheet);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

int runAlertPanel(QWidget *window, const QString &title, const QString &message, const QString &defaultButton,
                  const QString &alternateButton, const QString &otherButton)
{
    // The flag belongs to the top-level window, while the caller may pass a widget inside it.
    QWidget *topLevel = window ? window->window() : nullptr;
    const bool onTop = topLevel && topLevel->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (!onTop)
        return runMessageBox(window, title, message, defaultButton, alternateButton, otherButton);
    topLevel->activateWindow();
    setStaysOnTop(topLevel, false);
    const int result = runMessageBox(window, title, message, defaultButton, alternateButton, otherButton);
    setStaysOnTop(topLevel, true);
    return result;
}

int runOpenErrorAlert(QWidget *window, const ZError &error, const QUrl &url)
{
    const QString where =
        url.isLocalFile() ? FileSystemName::displayed(url.toLocalFile()) : url.toString(QUrl::FullyEncoded);
    return runAlertPanel(window, ZLocalized("Cannot open file"), QStringLiteral("%1\n\n%2").arg(error.description, where),
                         ZLocalized("OK"));
}
