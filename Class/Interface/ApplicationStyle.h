#pragma once
// The application's style: the desktop's own, except that the toolbar and
// menu bar extension arrows are read from their image files when first
// drawn. Every menu bar makes its arrow button at once, and reading an image
// file asks each image-format plugin whether it reads it, which loads them
// all (and the image libraries they link) before the first window shows.
#include <QProxyStyle>

class ApplicationStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
