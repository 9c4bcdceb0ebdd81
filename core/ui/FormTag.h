#pragma once

#include <QVariant>
#include <QWidget>

// A window's Tag: its mode (1 new, 0 change, 3 view) or, for reused windows, a counter.
inline int FormTag(const QWidget *form)
{
    return form->property("Tag").toInt();
}

inline void SetFormTag(QWidget *form, int tag)
{
    form->setProperty("Tag", tag);
}
