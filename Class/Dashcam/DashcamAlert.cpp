/*
 * Builds a one-button warning box, opens it and hands it back.
 */
#include "Dashcam/DashcamAlert.h"

#include "Shared/AlertPanel.h"

#include "Dashcam/DashcamText.h"

#include <QLabel>
#include <QMessageBox>

QMessageBox *showDashcamAlertSheet(QWidget *window, const QString &message, std::function<void()> onClose,
                                   const QString &reason)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, window);
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(reason);
    // Runs after setInformativeText, which creates the reason's label, so markup in the reason is
    // not rendered either.
    for (QLabel *label : alert->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    alert->addButton(dashcamText(QStringLiteral("ok")), QMessageBox::AcceptRole);
    // The box deletes itself on closing; the returned pointer is dead after that.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(alert, &QMessageBox::finished, alert, [onClose = std::move(onClose)] {
        // Calling an empty std::function would throw.
        if (onClose)
            onClose();
    });
    openAsSheet(alert);
    return alert;
}
