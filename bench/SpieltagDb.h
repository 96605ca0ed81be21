/*
 * Builds a throwaway game-day database for the operation benchmarks and opens `db` on it. The
 * constructor picks one of two targets: a SQLite file inside its own temporary folder, or a new,
 * randomly named schema in the PostgreSQL database given by RALIVO_BENCH_PG. It fills that target
 * from the template before opening. `tag()` and `arbeitsplaetze()` then write into the open `db`,
 * so they rely on the constructor having finished. The destructor closes `db` first, then drops
 * the schema through a separate admin connection and swallows any error.
 */
#pragma once

#include "centraldata/Standardsysteme.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Template.h"
#include "operation/Spieltag.h"

#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <stdexcept>

namespace ralivo {

// A game-day database for the operation benchmarks: a SQLite file (WAL) in a temporary
// folder, or a schema of its own in the PostgreSQL database named by RALIVO_BENCH_PG.
class SpieltagDb {
  public:
    explicit SpieltagDb(bool postgres) {
        if (!postgres) {
            // The file lives in `m_dir`'s temporary folder, which `QTemporaryDir` removes together
            // with the object.
            descriptor = DbDescriptor::sqlite(m_dir.filePath(QStringLiteral("spieltag.sqlite")));
        } else {
            const auto d = DbDescriptor::parse(QString::fromLocal8Bit(std::getenv("RALIVO_BENCH_PG")));
            if (!d)
                throw std::runtime_error("RALIVO_BENCH_PG is not a postgresql:// URL");
            descriptor = *d;
            // The schema name is "b_" plus the first 16 hex digits of a new UUID (Id128 has no
            // braces or dashes), so separate runs get separate schemas.
            m_schema = QStringLiteral("b_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            Db admin;
            admin.open(descriptor);
            // The schema has to exist before the descriptor is pointed at it; the template step
            // below writes into it.
            admin.exec(QStringLiteral("CREATE SCHEMA ") + m_schema);
            descriptor.schema = m_schema;
        }
        // Both branches meet here: `createDatabase` gets the chosen descriptor, the template path
        // and `Standardsysteme::anlegen`.
        Template::createDatabase(descriptor, QStringLiteral(RALIVO_TEMPLATE), &Standardsysteme::anlegen);
        db.open(descriptor);
    }
    ~SpieltagDb() {
        db.close();
        if (m_schema.isEmpty())
            return;
        // A destructor must not throw, so every failure while dropping is swallowed. The URL is
        // parsed again because `descriptor` now carries the schema.
        try {
            auto d = DbDescriptor::parse(QString::fromLocal8Bit(std::getenv("RALIVO_BENCH_PG")));
            Db admin;
            admin.open(*d);
            admin.exec(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
        } catch (...) {
        }
    }
    static bool postgresDa() { return std::getenv("RALIVO_BENCH_PG") != nullptr; }

    SpieltagErgebnis tag(Prompt& prompt, int tische, int gruppen, int groesse) {
        SpieltagAuftrag a;
        a.tische = tische;
        a.gruppen = gruppen;
        a.groesse = groesse;
        // The fixed seed makes every run build the same game day.
        a.seed = 7;
        const auto r = Spieltag(db, prompt).erzeugen(a);
        if (!r)
            throw std::runtime_error("game day refused");
        return *r;
    }
    // Workstations 1…n, active, at 127.0.0.11 and up.
    void arbeitsplaetze(int n) {
        Transaction t(db);
        for (int u = 1; u <= n; ++u)
            db.exec(
                QStringLiteral("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) "
                               "VALUES (:u, :ip, 1, 0, 51120, 0)"),
                {{QStringLiteral(":u"), u},
                 {QStringLiteral(":ip"), QStringLiteral("127.0.0.%1").arg(10 + u)}});
        t.commit();
    }

    DbDescriptor descriptor;
    Db db;

  private:
    QTemporaryDir m_dir;
    QString m_schema;
};

} // namespace ralivo
