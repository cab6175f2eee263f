#pragma once

#include <QObject>

class QAction;

// Binds a menu entry to the action that it shows: the entry takes the action's
// caption, state and keys, follows every later change of them, and choosing
// the entry executes the action. The link belongs to the entry.
class TActionLink : public QObject {
    Q_OBJECT

public:
    TActionLink(QAction& entry, QAction& action);

private:
    void Update();

    QAction& entry_;
    QAction& action_;
};
