/*
 * Declares the container providers for the personal-account stack. They run from the desktop
 * Google sign-in client, through the data source and the repository, to one use case per auth
 * action. Each definition is built on the provider above it.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/auth/data/datasources/auth_remote_data_source.h"
#include "app/features/auth/domain/repositories/auth_repository.h"
#include "app/features/auth/domain/usecases/account_deletion_use_case.h"
#include "app/features/auth/domain/usecases/account_sign_out_use_case.h"
#include "app/features/auth/domain/usecases/login_to_backend_use_case.h"
#include "app/features/auth/domain/usecases/send_password_reset_email_use_case.h"
#include "app/features/auth/domain/usecases/sign_in_with_email_use_case.h"
#include "app/features/auth/domain/usecases/sign_in_with_google_use_case.h"
#include "app/features/auth/domain/usecases/sign_up_with_email_use_case.h"
#include "app/platform/identity/desktop_google_sign_in.h"

#include <memory>
#include <optional>

// Personal accounts in the container: one instance of each for the whole run.
extern const Provider<std::shared_ptr<DesktopGoogleSignIn>> desktopGoogleSignInProvider;
// Read by the login and signup screens to decide whether to offer Google sign-in.
extern const Provider<bool> googleSignInAvailableProvider;
extern const Provider<std::shared_ptr<AuthRemoteDataSource>> authRemoteDataSourceProvider;
// Typed as the interface although its factory builds AuthRepositoryImpl, so callers depend only on
// the domain type.
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
// The registration controller uses this to log the signed-in account into the backend.
extern const Provider<std::shared_ptr<LoginToBackendUseCase>> loginToBackendUseCaseProvider;
extern const Provider<std::shared_ptr<SignInWithEmailUseCase>> signInWithEmailUseCaseProvider;
extern const Provider<std::shared_ptr<SignUpWithEmailUseCase>> signUpWithEmailUseCaseProvider;
extern const Provider<std::shared_ptr<SignInWithGoogleUseCase>> signInWithGoogleUseCaseProvider;
extern const Provider<std::shared_ptr<SendPasswordResetEmailUseCase>> sendPasswordResetEmailUseCaseProvider;
// Who is signed in and the sign-out and deletion use cases: app/core/providers/signed_in_user_providers.h.
