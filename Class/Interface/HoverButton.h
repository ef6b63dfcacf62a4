#pragma once
// A borderless button that shows an image and, while the pointer is inside
// and its window is active, a hover image in its place. Its title is kept
// (tool tips, accessibility) but not drawn. A disabled button shows its image
// faded; a pressed one darker.
#include <QAbstractButton>
#include <QPixmap>

class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HoverButton(QWidget *parent = nullptr);

    // Shows the image of that name (".png" names find our SVG of the same
    // base name); the hover image is that image lightened.
    void setImageName(const QString &name);
    QString imageName() const { return _imageName; }
    void setImage(const QPixmap &image);
    // Makes the button show one image while checked and the other while not.
    // A click does not change the state: the controller sets it.
    void setStateImageNames(const QString &checkedName, const QString &uncheckedName);
    QPixmap image() const { return _image; }
    // The image shown while the button is pressed (none: the image darker).
    void setPressedImageName(const QString &name);
    QString pressedImageName() const { return _pressedImageName; }
    void setHoverImage(const QPixmap &image) { _hoverImage = image; update(); }
    // Re-tests the pointer after the image was changed under it.
    void updateHoverImage();
    bool isHovering() const { return _hovering; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override {}

private:
    void setHovering(bool inside);
    void showStateImage();

    QString _imageName;
    QString _checkedImageName;
    QString _uncheckedImageName;
    QPixmap _image;
    QPixmap _hoverImage;
    QString _pressedImageName;
    QPixmap _pressedImage;
    bool _hovering = false;
};
