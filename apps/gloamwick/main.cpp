/*
 * Hands the command line to eng::App::Main and exits with its result.
 */
#include "engine/app/App.h"

int main(int argc, char** argv) {
    return eng::App::Main(argc, argv);
}
