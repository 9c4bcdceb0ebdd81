#pragma once

#include "core/dump/DumpTools.h"

// Progress of a dump or a load: the main window's condominium label becomes "." and
// grows by a dot at every step; restore() shows the open condominium's name again.
class LabelDots {
public:
    ProgressDot callback();
    void restore();

private:
    bool m_started = false;
};
