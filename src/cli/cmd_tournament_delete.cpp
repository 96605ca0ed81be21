#include "cli/Commands.h"

#include "cli/CliPrompt.h"
#include "db/Db.h"
#include "tournament/TurnierLoeschung.h"

namespace ralivo::cli {

namespace {

// The closing message of the deletion belongs to the output, like the step texts.
class LoeschPrompt : public CliPrompt {
  public:
    explicit LoeschPrompt(QTextStream& out) : m_out(out) {}
    void info(const QString& text) override { m_out << text << '\n'; }

  private:
    QTextStream& m_out;
};

} // namespace

int cmdTournamentDelete(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    LoeschPrompt prompt(out);
    // No workstation of its own: only those that had the tournament open forget it.
    const bool geloescht = TurnierLoeschung(db, prompt).loeschen(t_id, 0, [&out](const QString& text) {
        if (!text.isEmpty()) {
            out << text << '\n';
            out.flush();
        }
    });
    out.flush();
    return geloescht ? 0 : 1;
}

} // namespace ralivo::cli
