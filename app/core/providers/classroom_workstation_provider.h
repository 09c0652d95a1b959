#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/classroom_workstation_reader.h"
#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <memory>

// The installation's classroom-workstation setting has one reader for the whole run: the bootstrap hands it in
// (the machine-wide file), and every rule below derives from it, each with its own answer to a file that cannot
// be read.
extern const Provider<std::shared_ptr<const ClassroomWorkstationReader>> classroomWorkstationReaderProvider;

// The setting as the pupil guards and the sign-in pages watch it: loading first, then the file's answer. A file
// that cannot be read is a workstation without a school (guards on, no token kept), never a home computer.
extern const Provider<ClassroomWorkstationSetting> classroomWorkstationProvider;

// Whether this computer is a classroom workstation, read once; an error when the file cannot be read (the
// background update check then stays off).
extern const FutureProvider<bool> isClassroomWorkstationProvider;

// The launch rules' question (the pupil pre-flight, a personal account found at launch): the setting read up to
// three times, a second apart; fails when every read failed, which each caller counts as an ordinary computer.
QCoro::Task<bool> askIsClassroomWorkstation(std::shared_ptr<const ClassroomWorkstationReader> reader,
                                            std::shared_ptr<TimerFactory> timers);
