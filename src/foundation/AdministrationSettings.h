#pragma once

#include "foundation/wxStringBoostSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// The recent drills in the archive's standard vector form (count, item version,
// then the texts), read one element at a time: a damaged count ends at the end
// of the input instead of reserving room for it.
struct AdministrationRecentDrills {
    std::vector<wxString>& drills;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const boost::serialization::collection_size_type count(drills.size());
        const boost::serialization::item_version_type itemVersion(boost::serialization::version<wxString>::value);
        ar << count;
        ar << itemVersion;
        for (const wxString& drill : drills) ar << drill;
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        boost::serialization::collection_size_type count(0);
        boost::serialization::item_version_type itemVersion(0);
        ar >> count;
        if (boost::serialization::library_version_type(3) < ar.get_library_version()) {
            ar >> itemVersion;
        }
        std::vector<wxString> loaded;
        for (size_t i = 0; i < count; ++i) {
            wxString drill;
            ar >> drill;
            loaded.push_back(drill);
        }
        drills = std::move(loaded);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// Housekeeping kept across runs: clean exit, log upload choices, recent drills
// and the rotating log files.
class AdministrationSettings {
public:
    static constexpr unsigned int kClassVersion = 3;
    static constexpr size_t kMaxRecentDrills = 10;

    AdministrationSettings() = default;

    bool IsClosedProperly() const { return _closedProperly; }
    void SetClosedProperly(bool closed) { _closedProperly = closed; }
    bool IsSendLogs() const { return _sendLogs; }
    void SetSendLogs(bool send) { _sendLogs = send; }
    bool IsAskToSendLogs() const { return _askToSendLogs; }
    void SetAskToSendLogs(bool ask) { _askToSendLogs = ask; }
    bool IsOperative() const { return _operative; }
    void SetOperative(bool operative) { _operative = operative; }

    // index counts from the newest entry (0); empty when out of range.
    wxString GetRecentDrill(unsigned int index) const;
    wxString GetLatestExistingDrill() const;
    void SetLastOpenedDrill(wxString path);

    wxString GetLogFileName(bool advance);
    wxString GetLogFilePath(bool rotate);
    // Opens the log of this run, GetLogFilePath(rotate), for writing without waiting: a
    // descriptor, or -1. Whatever else holds a log's name (a named pipe, a device, a link,
    // a folder) is first moved aside under a name of its own, given in movedAside.
    int OpenLogFile(bool rotate, std::vector<wxString>& movedAside);
    wxString GetNextOlderLogFilePath();
    // The path GetNextOlderLogFilePath gives next, without moving the log number on.
    wxString PeekNextOlderLogFilePath() const;
    static wxString BuildLogFileName(int number);

    uint16_t GetLogNumber() const { return _logNumber; }
    const std::vector<wxString>& GetRecentDrills() const { return _recentDrills; }

    bool operator==(const AdministrationSettings&) const = default;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar& _sendLogs;
        ar& _askToSendLogs;
        ar& _closedProperly;
        ar& _logNumber;
        ar& _operative;
        AdministrationRecentDrills drills{const_cast<std::vector<wxString>&>(_recentDrills)};
        ar& drills;
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        if (version > kClassVersion) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                    "AdministrationSettings");
        }
        ar& _sendLogs;
        ar& _askToSendLogs;
        if (version >= 1) {
            ar& _closedProperly;
            ar& _logNumber;
        }
        if (version >= 2)
            ar& _operative;
        if (version >= 3) {
            AdministrationRecentDrills drills{_recentDrills};
            ar& drills;
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    bool _closedProperly = true;
    bool _sendLogs = false;
    bool _askToSendLogs = true;
    uint16_t _logNumber = 1;
    bool _operative = false;
    std::vector<wxString> _recentDrills;
};

BOOST_CLASS_VERSION(AdministrationRecentDrills, 0)
BOOST_CLASS_VERSION(AdministrationSettings, AdministrationSettings::kClassVersion)
BOOST_CLASS_TRACKING(AdministrationSettings, boost::serialization::track_never)
