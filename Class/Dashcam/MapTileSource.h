#pragma once
// The drive map's tile source as the settings "MapTileURL" and
// "MapTileAttribution" name it.
#include "Platform/GeoMapView.h"

GeoMapView::TileSource mapTileSourceFromSettings();
