#pragma once

class TfrmMain;

// What the main window does when it is first shown: connect, prepare the databases and
// let the user choose a condominium. False when the program must end.
bool RunStartupSequence(TfrmMain &main);

// What it does when it closes.
void RunShutdownSequence(TfrmMain &main);
