#pragma once
// Images that controls load by name. They are resources under ":/Images/",
// drawn by us as SVG (rendered at their own size) or stored as PNG; a name is
// found with or without its extension. Names are exact and case-sensitive.
#include <QImage>
#include <QString>

// The image of that name, or a null image when there is none.
QImage loadNamedImage(const QString &name);
