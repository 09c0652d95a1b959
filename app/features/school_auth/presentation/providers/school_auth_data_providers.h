/*
 * Declares the two school data-source providers; the pupil accounts' repository provider watches
 * both when it builds.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/data/datasources/school_auth_local_data_source.h"
#include "app/features/school_auth/data/datasources/school_auth_remote_data_source.h"

#include <memory>

extern const Provider<std::shared_ptr<SchoolAuthRemoteDataSource>> schoolAuthRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<SchoolAuthLocalDataSource>> schoolAuthLocalDataSourceProvider;
