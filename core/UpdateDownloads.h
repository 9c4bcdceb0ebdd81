#pragma once

// Downloads the updater from the update servers named in WorkDir + "zirozaz.ini";
// reports its own errors and never stops the caller.
void DownloadUpdater();
