/*
 * Builds the map's tile source from the standard user defaults, trimming blanks around the tile
 * address but leaving the attribution as stored.
 */
#include "Dashcam/MapTileSource.h"

#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

GeoMapView::TileSource mapTileSourceFromSettings()
{
    const UserDefaults &defaults = UserDefaults::standard();
    return {defaults.stringForKey(ZKey::MapTileURL).trimmed(), defaults.stringForKey(ZKey::MapTileAttribution)};
}
