/*
 * One shared event stream per container, created empty when first read; nothing here closes it on
 * disposal.
 */
#include "app/core/providers/progress_uploaded_provider.h"

const Provider<std::shared_ptr<Stream<std::monostate>>> progressUploadedProvider(
    QStringLiteral("progressUploadedProvider"), [](Ref &) { return std::make_shared<Stream<std::monostate>>(); });
