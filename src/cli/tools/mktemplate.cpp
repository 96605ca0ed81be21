// Build step: writes the empty template database. It sits with the command line because the
// standard playing systems it writes come from a service.
#include "centraldata/Standardsysteme.h"
#include "db/DbError.h"
#include "db/Template.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: ralivo-mktemplate ZIELDATEI\n");
        return 2;
    }
    try {
        ralivo::Template::buildTemplateFile(QString::fromLocal8Bit(argv[1]),
                                            &ralivo::Standardsysteme::anlegen);
    } catch (const ralivo::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
