#include "core/UpdateDownloads.h"

// The FTP transfer is not built yet: nothing is downloaded.
void DownloadUpdater()
{
}

void CheckUpdaterDownload()
{
}

QString CheckLibraryUpdate()
{
    return {};
}
