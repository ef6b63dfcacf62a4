#pragma once
// The selection box of the full-screen browser: its picture is composed
// once from the "FSNavSelBoxLeft", "FSNavSelBoxCenter" and
// "FSNavSelBoxRight" images and drawn additively, so that it brightens the
// rows beneath it.
#include <QImage>
#include <QWidget>

class FullNavSelBox : public QWidget {
public:
    FullNavSelBox(const QSize &size, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage _bgImage;
};

// Titles are the open folder's icon and name, centred above the list.
class FullNavTitleView : public QWidget {
public:
    explicit FullNavTitleView(QWidget *parent);

    void setIcon(const QPixmap &icon, const QString &title);
    const QString &title() const { return _title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap _icon;
    QString _title;
};
