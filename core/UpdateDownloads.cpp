#include "core/UpdateDownloads.h"

void DownloadUpdater()
{
    // The FTP transfer is not built yet: nothing is downloaded.
}
