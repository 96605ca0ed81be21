/*
 * Builds the application object and returns the result of its run loop.
 */
#include "app/Application.h"

int main(int argc, char** argv) {
    ralivo::Application app(argc, argv);
    return app.run();
}
