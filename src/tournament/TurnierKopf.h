#pragma once

#include <QString>
#include <array>

namespace ralivo {

class Db;

// Counts of the tournament header and its match chart.
struct Kopfdaten {
    int teilnehmer = 0;          // registrations
    int starts = 0;              // entries in singles competitions
    int vereine = 0;             // distinct clubs among the registrations
    std::array<int, 5> spiele{}; // matches by status 0..4

    // The four chart series: status 0, 2, 3, 4.
    static constexpr std::array<int, 4> serienStatus{0, 2, 3, 4};
    static QString serienName(int serie);
    QString serienTitel(int serie) const; // e.g. "offen[12]"
    int serienAnzahl(int serie) const { return spiele[serienStatus[serie]]; }
};

Kopfdaten kopfdatenLesen(Db& db, int t_id);

} // namespace ralivo
