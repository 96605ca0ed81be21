// Test helper: one workstation inserting rows with keys from max_ID_table, each row in
// its own transaction, as a program does. Usage: key_inserter DB COUNT TAG
#include "cli/CliPrompt.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const auto d = ralivo::DbDescriptor::parse(QString::fromLocal8Bit(argv[1]));
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    const QString tag = QString::fromLocal8Bit(argv[3]);
    try {
        ralivo::Db db;
        db.open(*d);
        ralivo::CliPrompt prompt;
        for (int i = 0; i < count; ++i) {
            ralivo::WriteScope tx(db, prompt);
            const auto id =
                ralivo::TDM(tx).max_ID_table(QStringLiteral("gebiet"), QStringLiteral("g_id"), 999999);
            if (!id)
                return 1;
            db.exec(QStringLiteral("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (:id, :g, :a, 0)"),
                    {{QStringLiteral(":id"), *id},
                     {QStringLiteral(":g"), tag},
                     {QStringLiteral(":a"), QString::number(i)}});
            tx.commit();
        }
    } catch (const ralivo::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
