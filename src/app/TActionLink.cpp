/*
 * Copies an action's state onto a menu entry and passes the entry's triggers on to the action.
 */
#include "TActionLink.h"

#include <QAction>

// As the entry's child, the link is deleted with the entry, which ends both connections.
TActionLink::TActionLink(QAction& entry, QAction& action)
    : QObject(&entry), entry_(entry), action_(action) {
    // The first copy must happen now, because changed reports only later edits.
    Update();
    connect(&action_, &QAction::changed, this, &TActionLink::Update);
    connect(&entry_, &QAction::triggered, &action_, [this] { action_.trigger(); });
}

void TActionLink::Update() {
    entry_.setText(action_.text());
    entry_.setEnabled(action_.isEnabled());
    entry_.setVisible(action_.isVisible());
    entry_.setCheckable(action_.isCheckable());
    entry_.setChecked(action_.isChecked());
    entry_.setStatusTip(action_.statusTip());
    entry_.setIcon(action_.icon());
    entry_.setShortcuts(action_.shortcuts());
}
