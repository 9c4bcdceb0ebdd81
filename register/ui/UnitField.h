#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;
class SharedDatasets;

// A unit field: the unit's name in a read-only box (`txtAlbetet`) with a button that
// opens the unit picker; the unit's identifier is kept hidden. The window holding it
// keeps its use of the shared qryAlbetetek while shown (UnitsDatasetUse).
class UnitField : public QWidget {
    Q_OBJECT
public:
    explicit UnitField(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *txtAlbetet;
    QToolButton *btnAlbetet;

    qint64 unitId() const { return m_unitId; } // -1: none
    void setUnit(qint64 id, const QString &name);
    // No unit; the box shows `text` ("" or "Összes albetét").
    void clear(const QString &text = {});

    // Opens the picker; on OK takes the chosen unit.
    void pick();

signals:
    void picked();

private:
    const WindowContext m_context;
    qint64 m_unitId = -1;
};

// One use of the shared qryAlbetetek, taken and given back by a window.
class UnitsDatasetUse {
public:
    ~UnitsDatasetUse() { release(); }
    void acquire(const WindowContext &context);
    void release();

private:
    std::optional<WindowContext> m_held; // while the use is held
};
