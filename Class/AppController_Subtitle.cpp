// The subtitle tracks of the open movie: which are enabled after loading,
// and the names of the external ones.
#include "AppController.h"

#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "ZelvikSettingsKeys.h"

void AppController::autoenableSubtitles()
{
    if (!_subtitles)
        return;
    ZSubtitleList &tracks = *_subtitles;
    // The tracks the user had on for the movie before.
    if (!_subtitleNameSet.isEmpty()) {
        bool any = false;
        for (const ZSubtitlePtr &track : tracks) {
            const bool remembered = _subtitleNameSet.contains(track->UIName());
            track->setEnabled(remembered);
            any = any || remembered;
        }
        if (any)
            return;
    } else {
        // The first track in one of the default languages, tried in order.
        const QStringList identifiers =
            _defaults.stringForKey(ZKey::DefaultLanguageIdentifiers).split(u' ');
        for (const QString &identifier : identifiers) {
            bool found = false;
            for (const ZSubtitlePtr &track : tracks) {
                const bool chosen = !found && track->checkDefaultLanguage({identifier});
                track->setEnabled(chosen);
                found = found || chosen;
            }
            if (found)
                return;
        }
    }
    // Otherwise the first external track, or the first embedded one.
    for (const ZSubtitlePtr &track : tracks)
        track->setEnabled(false);
    for (const bool embedded : {false, true}) {
        for (const ZSubtitlePtr &track : tracks) {
            if (track->isEmbedded() == embedded) {
                track->setEnabled(true);
                return;
            }
        }
    }
}

void AppController::updateExternalSubtitleTrackNames()
{
    if (!_subtitles)
        return;
    const QString externalName = ZLocalized("External Subtitle");
    int external = 0;
    for (const ZSubtitlePtr &track : *_subtitles)
        external += !track->isEmbedded();
    if (external < 2)
        return;
    int number = 0;
    for (const ZSubtitlePtr &track : *_subtitles) {
        if (track->isEmbedded())
            continue;
        ++number;
        if (track->trackName() == externalName)
            track->setTrackName(QStringLiteral("%1 %2").arg(externalName).arg(number));
    }
}
