/*
 * Adapts QNetworkInterface to interface_list and keeps no state of its own: each call queries the
 * system again. interfaces() flattens every interface that is up into one entry per IPv4 address,
 * copying the interface's name, index and flags into each. default_address() scans the same list
 * for the first usable address instead.
 */
#include "qt_interface_list.h"

#include <QNetworkInterface>

namespace orvel::link {

namespace {

bool is_up(const QNetworkInterface& nic) {
    return nic.flags().testFlag(QNetworkInterface::IsUp);
}

bool is_ipv4(const QNetworkAddressEntry& entry) {
    return entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
}

} // namespace

std::vector<ipv4_interface> qt_interface_list::interfaces() {
    std::vector<ipv4_interface> result;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!is_up(nic)) continue;
        const bool loopback = nic.flags().testFlag(QNetworkInterface::IsLoopBack);
        const bool can_broadcast = nic.flags().testFlag(QNetworkInterface::CanBroadcast);
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            if (!is_ipv4(entry)) continue;
            ipv4_interface i;
            i.name = nic.name().toStdString();
            i.address = entry.ip().toString().toStdString();
            // broadcast is left unset when the entry has no broadcast address.
            if (!entry.broadcast().isNull()) i.broadcast = entry.broadcast().toString().toStdString();
            i.loopback = loopback;
            // Every address of one interface gets the same index.
            i.index = nic.index();
            i.can_broadcast = can_broadcast;
            result.push_back(std::move(i));
        }
    }
    return result;
}

std::string qt_interface_list::default_address() {
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (is_ipv4(entry)) return entry.ip().toString().toStdString();
    }
    // When no interface qualifies, the unspecified address is returned rather than an empty
    // string.
    return "0.0.0.0";
}

} // namespace orvel::link
