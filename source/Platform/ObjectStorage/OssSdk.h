#pragma once

// Our object-storage kit: signed HTTP PUTs of local files to the storage server named by a
// temporary credential. The kit's process-wide set-up; any thread, guarded by a once-flag.
namespace AlibabaCloud::OSS {

bool IsSdkInitialized();
// Idempotent: a second call, also from another thread, does nothing.
void InitializeSdk();

} // namespace AlibabaCloud::OSS
