#include "app/features/home/presentation/providers/home_stand_ins.h"

#include "app/features/school_auth/presentation/controllers/student_sign_out_flow.h"
#include "app/features/school_auth/presentation/providers/lab_student_name_provider.h"

const Provider<std::optional<QString>> homePupilNameProvider(QStringLiteral("homePupilNameProvider"),
                                                             [](Ref &ref) { return ref.watch(labStudentNameProvider); });

const Provider<PupilSignOutFlow> pupilSignOutFlowProvider(QStringLiteral("pupilSignOutFlowProvider"), [](Ref &) -> PupilSignOutFlow {
    return [](QPointer<QWidget> view, ProviderContainer &container) { return runStudentSignOutFlow(std::move(view), container); };
});
