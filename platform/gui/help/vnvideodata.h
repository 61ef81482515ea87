#pragma once

#include <QString>

// The explanatory videos of the product database ("Videos", slot 8). No
// videos ship with this program: a video's page names it and says so.
class vnVideoData
{
public:
    // The HTML page of the video (title and description as written); the
    // flag asks for the exported documentation's page, the only kind there
    // is. Empty for an unknown id.
    static QString getPreviewHtmlVideo(const QString& videoId, bool);
};
