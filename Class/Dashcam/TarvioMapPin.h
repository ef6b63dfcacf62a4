#pragma once
// The pin that the drive map shows at the recorder's position. Its title and
// subtitle stay empty, so it shows no callout text.
#include "Platform/GeoMapView.h"

class TarvioMapPin : public GeoMapAnnotation {
public:
    GeoCoordinate coordinate() const override { return mCoordinate; }
    void setCoordinate(const GeoCoordinate &coordinate) { mCoordinate = coordinate; }
    QString title() const override { return mTitle; }
    void setTitle(const QString &title) { mTitle = title; }
    QString subtitle() const override { return mSubtitle; }
    void setSubtitle(const QString &subtitle) { mSubtitle = subtitle; }

private:
    GeoCoordinate mCoordinate;
    QString mTitle;
    QString mSubtitle;
};
