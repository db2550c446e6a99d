/*
 * Backs up each room's calibration file into a private folder. backup_folder's constructor claims
 * a new or empty folder. keep() then gives a status to rooms without a usable unit, runs one
 * fetch_task for each remaining room through run_rooms, writes each calibration as it arrives, and
 * ends by writing index.json. Each fetch_task owns its own link and socket watcher, so a reply
 * counts only for the room whose socket asked. index_json writes empty fields as null, and
 * read_backup_index reads them back as empty strings, which restore takes to mean no file was
 * kept.
 */
#include "facility_backup.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include "base/subr.h"
#include "base/text.h"
#include "files/read_file.h"
#include "files/write_file.h"
#include "link/commands.h"
#include "link/reply_parser.h"

namespace orvel::cli {

namespace fs = std::filesystem;

namespace {

// The index sits beside the room files. backup_file_name always ends in ".qzc", so no room's file
// can take this name.
constexpr const char* index_name = "index.json";
/// An index is small: a line or two per room.
constexpr std::size_t max_index_bytes = std::size_t{16} << 20;

// Gives the index's creation time and each file's arrival time, so both come from the same UTC
// clock.
std::string utc_now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

/// One room's calibration through a device-link window model of its own: the unit's answer names no
/// unit, so only the socket that asked may take it for this room. Asked again, up to the retries, when
/// it does not come within the wait.
class fetch_task : public room_task {
public:
    // If the socket cannot bind, the task finishes at once with "no answer", and run_rooms retires
    // it without waiting. Otherwise the task selects the unit in its own window, starts watching
    // the socket and sends the first request.
    fetch_task(kept_calibration& out, const heard_unit& unit, const link_options& lo, int retries,
               std::function<void(const std::string&)> kept)
        : out_(out), link_(log_, lo), wait_ms_(lo.wait_ms), tries_left_(retries), kept_(std::move(kept)) {
        if (!link_.net.socket().bound()) {
            finish("no answer", "cannot listen on local port " + std::to_string(lo.local_port));
            return;
        }
        select_unit(link_.window, unit);
        // Takes only the first reply that starts with '*' and carries the calibration token, and
        // only after a request has gone out. Later replies are ignored, so a repeated answer
        // cannot replace one already held.
        link_.net.socket().watch = [this](const link::datagram& d) {
            if (!requested_ || calibration_ || d.data.empty() || d.data[0] != '*') return;
            auto reply = link::parse_reply(d.data);
            if (subr::iequals(reply.token, link::reply_token::getqzc)) calibration_ = reply.rest;
        };
        request();
    }

    bool through() const override { return through_; }
    // A task is ready when its calibration has come or its current wait has run out. A finished
    // task is never ready, so run_rooms stops stepping it.
    bool ready(steady::time_point now) const override {
        return !through_ && (calibration_ || now >= deadline_);
    }
    steady::time_point deadline() const override { return deadline_; }

    void step() override {
        // kept_ writes the file and sets the status to "not written" if that fails. Otherwise the
        // status is still empty here and becomes "kept".
        if (calibration_) {
            kept_(*calibration_);
            return finish(out_.status.empty() ? "kept" : out_.status, "");
        }
        // With retries set to 2, the first request and two more go out before "no answer": three
        // in all, and each one restarts the wait.
        if (tries_left_-- > 0) return request();
        finish("no answer", "no calibration file came from the unit");
    }

    void interrupt() override {
        if (!through_) finish("interrupted", "interrupted before its calibration came");
    }

private:
    // requested_ opens the watcher. Each request moves the deadline to wait_ms from the moment it
    // is sent.
    void request() {
        requested_ = true;
        link_.window.commands.getqzc_Action();
        deadline_ = steady::now() + std::chrono::milliseconds(wait_ms_);
    }

    // Notes build up joined by "; ". Clearing the watcher stops later datagrams from reaching a
    // finished task.
    void finish(const std::string& status, const std::string& why) {
        through_ = true;
        out_.status = status;
        if (!why.empty()) out_.note = out_.note.empty() ? why : out_.note + "; " + why;
        link_.net.socket().watch = nullptr;
    }

    // Refers into keep's out vector. That vector is sized before any task exists and is never
    // resized, so the reference stays valid.
    kept_calibration& out_;
    // Declared before link_, so it is constructed first; link_ is handed this stream for its log
    // when it is built.
    std::ostringstream log_;
    bare_link link_;
    int wait_ms_;
    int tries_left_;
    std::function<void(const std::string&)> kept_;
    bool requested_ = false;
    std::optional<std::string> calibration_;
    steady::time_point deadline_{};
    bool through_ = false;
};

// Holds one entry per outcome, in room order, with the manifest path and the time the run began.
std::string index_json(const std::string& created, const std::string& manifest,
                       const std::vector<kept_calibration>& rooms) {
    // What a room did not keep is null.
    const auto or_null = [](const std::string& value) {
        // An empty file, hash or time is written as null, so rooms that kept nothing show null
        // there. bytes stays 0 for them.
        return value.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
    };
    auto listed = nlohmann::ordered_json::array();
    for (const auto& r : rooms)
        listed.push_back({{"room", r.room},
                          {"unit", r.unit},
                          {"status", r.status},
                          {"file", or_null(r.file)},
                          {"bytes", r.bytes},
                          {"sha256", or_null(r.sha256)},
                          {"time", or_null(r.time)}});
    const nlohmann::ordered_json json = {
        {"created", created}, {"manifest", manifest}, {"rooms", std::move(listed)}};
    return text::json_text(json, text::json_layout::lines) + "\n";
}

} // namespace

// Hashes the raw bytes through Qt. restore compares this lower-case hex with the index.
std::string sha256_hex(const std::string& bytes) {
    const auto hash = QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                               QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

// For example, room "Lab 2/B" becomes "Lab_2_B" and ".cold" becomes "_cold", because a dot is kept
// only after the first character. Each byte of a non-ASCII name becomes its own '_'. An empty room
// name becomes "room".
std::string backup_file_name(const std::string& room, const std::string& serial) {
    constexpr std::size_t most = 48;
    std::string name;
    for (char c : room) {
        // The cap counts bytes already written, so a long room name is cut at 48 whatever comes
        // after.
        if (name.size() == most) break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || (c == '.' && !name.empty());
        name += plain ? c : '_';
    }
    if (name.empty()) name = "room";
    return name + "-" + text::serial_digits(serial) + ".qzc";
}

// Refuses anything already in use rather than mixing a second backup's files and index into it.
backup_folder::backup_folder(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    // symlink_status does not follow a link, so a link, even one to a folder, counts as not a
    // folder and is refused.
    const auto status = fs::symlink_status(dir_, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            throw input_error("'" + dir_ + "' is not a folder; a backup goes into a new or empty one");
        // An error while listing the folder counts as not empty, so the folder is refused.
        if (!fs::is_empty(dir_, ec) || ec)
            throw input_error("'" + dir_ + "' is not empty; a backup is never written over another");
        // An existing empty folder is narrowed to 0700 before any file goes in.
        if (::chmod(dir_.c_str(), 0700) != 0) throw input_error("cannot make '" + dir_ + "' private");
        return;
    }
    const auto parent = fs::path(dir_).parent_path();
    // Errors here are ignored. If the parent is still missing, mkdir below fails and reports the
    // folder.
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (::mkdir(dir_.c_str(), 0700) != 0) throw input_error("cannot make the folder '" + dir_ + "'");
    // The umask may have taken more than asked; the folder is the user's alone either way.
    ::chmod(dir_.c_str(), 0700);
}

// Returns one outcome per room, in order, including rooms never fetched. The created time is taken
// before any fetch starts.
std::vector<kept_calibration> backup_folder::keep(const std::vector<backup_room>& rooms,
                                                  const facility_options& o, std::ostream& err) {
    const std::string created = utc_now();
    std::vector<kept_calibration> out(rooms.size());
    std::vector<std::size_t> fetched;
    std::map<std::string, std::string> taken; // serial -> room that has it
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const auto& r = rooms[i];
        auto& k = out[i];
        k.room = r.room->name;
        // A unit that discovery found shows its 20 hex digits. Otherwise the row keeps the
        // manifest's text for the unit.
        k.unit = r.found.unit ? text::serial_digits(r.found.unit->serial) : r.room->unit;
        if (!r.found.unit || r.found.what != room_unit::state::present) {
            k.status = r.found.what == room_unit::state::conflict ? "conflict" : "missing";
            k.note = r.found.why;
            continue;
        }
        // The first room to reach a serial fetches it. Each later room with the same unit is
        // marked "conflict" and is not fetched, so no file is written twice.
        if (auto [at, fresh] = taken.emplace(r.found.unit->serial, r.room->name); !fresh) {
            k.status = "conflict";
            k.note = "room \"" + at->second + "\" has this unit too";
            continue;
        }
        fetched.push_back(i);
    }
    link_options lo = o.link;
    // With more than one room at once, each room's link gets port 0 instead of sharing the
    // configured port.
    lo.local_port = room_local_port(o.link, o.parallel);
    progress_line progress(std::cout, fetched.size());
    std::size_t through = 0;
    // fetched maps each task number n to a room index, so each outcome lands in that room's slot.
    run_rooms(
        fetched.size(), o.parallel,
        [&](std::size_t n) -> std::unique_ptr<room_task> {
            const std::size_t i = fetched[n];
            auto& k = out[i];
            return std::make_unique<fetch_task>(
                k, *rooms[i].found.unit, lo, o.retries, [&, i](const std::string& cal) {
                    auto& kk = out[i];
                    const std::string name =
                        backup_file_name(rooms[i].room->name, rooms[i].found.unit->serial);
                    std::string why;
                    if (!files::write_file_atomic((fs::path(dir_) / name).string(), cal, &why, 0600)) {
                        kk.status = "not written";
                        kk.note = "cannot write '" + name + "'" + (why.empty() ? "" : ": " + why);
                        return;
                    }
                    kk.file = name;
                    kk.bytes = cal.size();
                    kk.sha256 = sha256_hex(cal);
                    kk.time = utc_now();
                });
        },
        [&](std::size_t) { progress.show(++through); },
        [&](std::size_t n) {
            // Rooms never started because of a stop get their own status, so the index still lists
            // every room.
            out[fetched[n]].status = "not started";
            out[fetched[n]].note = "interrupted before it started";
        });
    progress.clear();
    std::string why;
    std::error_code ec;
    // An absolute, normalised manifest path makes the index usable from any directory. If
    // resolution fails, the error is ignored and the path may come out empty.
    const std::string manifest = fs::absolute(o.manifest, ec).lexically_normal().string();
    // A failure to write the index is only reported on err. The outcomes are returned all the
    // same.
    if (!files::write_file_atomic((fs::path(dir_) / index_name).string(), index_json(created, manifest, out),
                                  &why, 0600))
        err << "cannot write " << (fs::path(dir_) / index_name).string() << (why.empty() ? "" : ": " + why)
            << '\n';
    return out;
}

// Reads index.json from the folder, up to 16 MiB, and returns one entry per listed room.
std::vector<indexed_calibration> read_backup_index(const std::string& dir) {
    const std::string path = (fs::path(dir) / index_name).string();
    std::string text, why;
    if (!files::is_regular_input(path) || !files::read_file(path, text, &why, max_index_bytes))
        throw input_error("cannot read the backup's index '" + path + "'" + (why.empty() ? "" : ": " + why));
    QJsonParseError error{};
    const auto doc =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    // doc.object() is empty for a non-object document, so this lookup is harmless before the check
    // below refuses it.
    const auto rooms = doc.object().value(QStringLiteral("rooms"));
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !rooms.isArray())
        throw input_error("'" + path + "' is not a backup's index");
    std::vector<indexed_calibration> out;
    for (const auto& v : rooms.toArray()) {
        const auto o = v.toObject();
        auto text_of = [&](const char* key) { return o.value(QLatin1String(key)).toString().toStdString(); };
        indexed_calibration c{text_of("room"), text_of("unit"), text_of("file"), text_of("sha256"), 0};
        // A missing or non-numeric size reads as -1 and is refused, as is any size above 1e9. A
        // missing unit, file or hash becomes an empty string.
        const double bytes = o.value(QStringLiteral("bytes")).toDouble(-1);
        if (c.room.empty() || bytes < 0 || bytes > 1e9)
            throw input_error("'" + path + "' is not a backup's index: a room without its name or size");
        c.bytes = static_cast<std::size_t>(bytes);
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace orvel::cli
