/*
 * Reports whether the system can reach the network, going by the reachability in Qt's network
 * information.
 */
#include "mainwindow/qt_connection_state.h"

#include <QNetworkInformation>

namespace qorvel {

bool QtConnectionState::IsOnline() {
    // The static makes the backend load happen once per process, and a failed load is remembered,
    // so later calls never try again.
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info) return true;
    const QNetworkInformation::Reachability r = info->reachability();
    return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Unknown;
}

}  // namespace qorvel
